// The allocator's settings, read by jemalloc when the process starts (cadhost links it where it is installed).
#ifdef KESTRION_WITH_JEMALLOC

// Huge pages for the heap and the allocator's own tables: a large sheet touches hundreds of megabytes once, and
// with 4 KB pages the kernel takes a fault for each of them. Freed pages stay with the process for reuse rather
// than going back to the kernel to be faulted in again: a command's peak is what the next one needs too.
extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the name and type jemalloc looks up.
const char* malloc_conf = "thp:always,metadata_thp:always,dirty_decay_ms:-1,muzzy_decay_ms:-1";
}

#endif
