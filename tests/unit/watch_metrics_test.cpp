// The watch's metrics as node exporter's textfile collector reads them.
#include "provisioning/watch_metrics.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/answers.h"

using namespace vornel::provisioning;
using namespace vornel::registry;

namespace {

TEST(WatchMetrics, EachPrinterTheGoneTheConflictsByFieldAndTheChangesByOutcome) {
    const device_info a = printer(11, {10, 0, 0, 1}, 1);
    device_info b = printer(12, {10, 0, 0, 2}, 2);
    watch_list watch(1);
    watch.round({a, b}, wall_time{std::chrono::seconds(1000)});
    b.ip = a.ip;
    device_info c = printer(13, {10, 0, 0, 3}, 3);
    c.ip = a.ip;
    watch.round({b, c}, wall_time{std::chrono::seconds(1060)});  // a gone; b and c on one address
    EXPECT_EQ(watch_metrics(watch, 2, std::chrono::milliseconds(3250), {4, 0, 17, 1, 2, 0}),
              "# HELP vornel_printers Printers the last search listed.\n"
              "# TYPE vornel_printers gauge\n"
              "vornel_printers 2\n"
              "# HELP vornel_printer_info A printer the watch knows, by its MAC address, with its ID and IP address: "
              "1 while it answers, 0 once gone.\n"
              "# TYPE vornel_printer_info gauge\n"
              "vornel_printer_info{mac=\"00-1A-2B-3C-4D-01\",id=\"11\",ip=\"10.0.0.1\"} 0\n"
              "vornel_printer_info{mac=\"00-1A-2B-3C-4D-02\",id=\"12\",ip=\"10.0.0.1\"} 1\n"
              "vornel_printer_info{mac=\"00-1A-2B-3C-4D-03\",id=\"13\",ip=\"10.0.0.1\"} 1\n"
              "# HELP vornel_printer_last_seen_seconds When the printer last answered, in seconds since the epoch.\n"
              "# TYPE vornel_printer_last_seen_seconds gauge\n"
              "vornel_printer_last_seen_seconds{mac=\"00-1A-2B-3C-4D-01\"} 1000\n"
              "vornel_printer_last_seen_seconds{mac=\"00-1A-2B-3C-4D-02\"} 1060\n"
              "vornel_printer_last_seen_seconds{mac=\"00-1A-2B-3C-4D-03\"} 1060\n"
              "# HELP vornel_printers_gone Printers that missed as many searches in a row as the watch allows.\n"
              "# TYPE vornel_printers_gone gauge\n"
              "vornel_printers_gone 1\n"
              "# HELP vornel_conflicts Values that several printers share, by field.\n"
              "# TYPE vornel_conflicts gauge\n"
              "vornel_conflicts{field=\"ip\"} 1\n"
              "vornel_conflicts{field=\"mac\"} 0\n"
              "vornel_conflicts{field=\"id\"} 0\n"
              "# HELP vornel_search_duration_seconds How long the last search took.\n"
              "# TYPE vornel_search_duration_seconds gauge\n"
              "vornel_search_duration_seconds 3.250\n"
              "# HELP vornel_changes Changes the journal holds, by outcome.\n"
              "# TYPE vornel_changes gauge\n"
              "vornel_changes{outcome=\"unknown\"} 4\n"
              "vornel_changes{outcome=\"confirmed\"} 0\n"
              "vornel_changes{outcome=\"verified\"} 17\n"
              "vornel_changes{outcome=\"refused\"} 1\n"
              "vornel_changes{outcome=\"unanswered\"} 2\n"
              "vornel_changes{outcome=\"send failed\"} 0\n");
}

}  // namespace
