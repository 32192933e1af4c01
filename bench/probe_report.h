// The one line each benchmark probe prints, so that bench/search-vs-bare can tabulate them:
//   listed=N last_ms=T cpu_us=C rss_kb=R drops=D
#pragma once

#include <sys/resource.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdio>

// Packets the kernel dropped at this socket's receive queue (SO_MEMINFO's drop counter).
inline std::uint32_t kernel_drops(int s) {
    std::uint32_t info[16] = {};
    socklen_t size = sizeof info;
    if (getsockopt(s, SOL_SOCKET, SO_MEMINFO, info, &size) != 0) return 0;
    return info[8];  // SK_MEMINFO_DROPS
}

// CPU time the process has used so far, user and system.
inline long cpu_us() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// `search_cpu_us`: the CPU time from the search request on; the peak RSS is the process's.
inline void print_probe_report(std::size_t listed, double last_ms, long search_cpu_us, std::uint64_t drops) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("listed=%zu last_ms=%.1f cpu_us=%ld rss_kb=%ld drops=%llu\n", listed, last_ms, search_cpu_us,
                usage.ru_maxrss, static_cast<unsigned long long>(drops));
}
