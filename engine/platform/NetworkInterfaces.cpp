/*
 * Lists the system's interfaces with getifaddrs, folds their per-address records into one entry
 * per name, and derives reachability from the flags and addresses. Judge works on plain entries
 * and makes no system calls, so it can be given any list. A failed listing is empty, which Judge
 * reports as NotReachable.
 */
#include "engine/platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <map>

namespace {
// Private ranges such as 192.168.x.x count as routable; a null address or another family does not.
bool IsRoutable(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        bool loopback = (ip >> 24) == 127;
        bool linkLocal = (ip >> 16) == 0xA9FE;  // 169.254/16
        return !loopback && !linkLocal && ip != 0;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip);
    }
    return false;
}
}  // namespace

std::vector<NetworkInterfaces::Entry> NetworkInterfaces::List() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return {};
    // getifaddrs lists an interface once per address; merge them by name.
    std::map<std::string, Entry> byName;
    for (const ifaddrs* item = first; item; item = item->ifa_next) {
        if (!item->ifa_name) continue;
        Entry& entry = byName[item->ifa_name];
        entry.name = item->ifa_name;
        // Flags are OR-ed so that a record without an IP address can't clear what another record
        // of the same interface has set.
        entry.up = entry.up || (item->ifa_flags & IFF_UP);
        entry.running = entry.running || (item->ifa_flags & IFF_RUNNING);
        entry.loopback = entry.loopback || (item->ifa_flags & IFF_LOOPBACK);
        entry.routableAddress = entry.routableAddress || IsRoutable(item->ifa_addr);
    }
    freeifaddrs(first);
    std::vector<Entry> entries;
    for (auto& [name, entry] : byName) entries.push_back(std::move(entry));
    return entries;
}

NetworkReachability NetworkInterfaces::Judge(const std::vector<Entry>& interfaces) {
    bool carrier = false;
    for (const Entry& entry : interfaces) {
        if (!entry.up || !entry.running || entry.loopback || !entry.routableAddress) continue;
        // A non-carrier link settles the answer at once, while a carrier link is just remembered,
        // so the order of the list doesn't matter.
        if (!IsCarrierInterface(entry.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

bool NetworkInterfaces::IsCarrierInterface(const std::string& name) {
    static const char* const carrierPrefixes[] = {"wwan", "wwp", "ppp", "rmnet", "ccmni"};
    // rfind from position 0 tests for a prefix: "wwan0" matches, "wlan0" does not.
    return std::any_of(std::begin(carrierPrefixes), std::end(carrierPrefixes),
                       [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; });
}
