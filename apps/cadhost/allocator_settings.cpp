// The allocator's settings, read by jemalloc when the process starts (cadhost links it where it is installed).
#ifdef KESTRION_WITH_JEMALLOC

// Freed pages stay with the process for reuse rather than going back to the kernel to be faulted in again: a
// command's peak is what the next one needs too. Pages are the kernel's ordinary ones: on a virtual machine every
// page touched for the first time is paid for by zeroing it, and a huge page is zeroed whole, all 2 MB of it, even for
// the few objects of an allocator region that is only begun.
extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the name and type jemalloc looks up.
const char* malloc_conf = "dirty_decay_ms:-1,muzzy_decay_ms:-1";
}

#endif
