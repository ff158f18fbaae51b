#!/bin/sh
# Runs a test program as an unprivileged user, as a jury member without root would run the
# judge: its runs are then isolated in a user namespace. Skipped (77) where that cannot be
# tried: not root, no setpriv, or a build tree that such a user cannot reach.
program=$1
shift
[ "$(id -u)" = 0 ] || { echo "not root: cannot become an unprivileged user"; exit 77; }
command -v setpriv >/dev/null || { echo "no setpriv"; exit 77; }
as_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
$as_nobody test -x "$program" || { echo "the unprivileged user cannot reach $program"; exit 77; }
cd /tmp && exec $as_nobody "$program" "$@"
