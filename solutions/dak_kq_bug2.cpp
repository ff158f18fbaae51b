// dak_kq_bug2: the reference solution built a second time. Its build gives the shared
// source this program's own name, so its assertion reports name dak_kq_bug2.cpp.
#include "dak_kq.cpp"
