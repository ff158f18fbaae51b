# Headless Chromium prints the statement and renders the judge's report page: in the
# tests that read what the browser built, and for the screenshot target.
find_program(DAK_CHROMIUM NAMES chromium chromium-browser
  DOC "Chromium, for the statement, the report page's tests and its screenshot")
# Headless and without a GPU; without its own sandbox, which cannot start as root; with no
# background traffic of its own; and every host name resolving to nothing, so that nothing
# a page might ask for ever leaves the machine.
set(DAK_CHROMIUM_FLAGS
  --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --disable-default-apps
  "--host-resolver-rules=MAP * ~NOTFOUND")
