/*
 * Checks how a list of network interfaces becomes a reachability verdict, and that the list read
 * from the machine is well formed. The first test builds its entries by hand and passes them to
 * Judge, so the verdicts do not depend on the host. The second reads the host through List and
 * asserts only what holds whatever hardware is present.
 */
#include "engine/platform/NetworkInterfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Entry = NetworkInterfaces::Entry;

// A working link by default: a case that spoils one flag pins its NotReachable verdict on that
// flag alone.
Entry Usable(const std::string& name) { return Entry{name, true, true, false, true}; }

struct ReachabilityCase {
    const char* description;
    std::vector<Entry> interfaces;
    NetworkReachability expected;
};

TEST(DeviceReachabilityTest, JudgedFromTheInterfaces) {
    Entry down = Usable("eth0");
    down.up = false;
    Entry noCarrier = Usable("docker0");
    noCarrier.running = false;
    Entry noAddress = Usable("wlan0");
    noAddress.routableAddress = false;
    Entry loopback = Usable("lo");
    loopback.loopback = true;

    const std::vector<ReachabilityCase> cases = {
        {"no interfaces", {}, NetworkReachability::NotReachable},
        {"loopback only", {loopback}, NetworkReachability::NotReachable},
        {"interface down", {loopback, down}, NetworkReachability::NotReachable},
        {"no carrier", {noCarrier}, NetworkReachability::NotReachable},
        {"link-local address only", {noAddress}, NetworkReachability::NotReachable},
        {"ethernet", {loopback, Usable("eth0")}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"mobile data", {Usable("wwan0")}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"mobile data and wi-fi",
         {Usable("wwan0"), Usable("wlp2s0")},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) EXPECT_EQ(NetworkInterfaces::Judge(c.interfaces), c.expected) << c.description;
}

TEST(DeviceReachabilityTest, ListsTheMachinesInterfacesWithLoopbackMarked) {
    for (const Entry& entry : NetworkInterfaces::List()) {
        EXPECT_FALSE(entry.name.empty());
        // Where no interface is called "lo" this check is skipped, and an empty list passes the
        // whole test.
        if (entry.name == "lo") {
            EXPECT_TRUE(entry.loopback);
            EXPECT_FALSE(entry.routableAddress);
        }
    }
}
}  // namespace
