#pragma once
#include <string>
#include <vector>

#include "engine/platform/NetworkReachability.h"

// Reads the machine's network interfaces (no traffic is sent) and judges reachability from them.
class NetworkInterfaces {
public:
    struct Entry {
        std::string name;
        bool up = false;       // administratively up
        bool running = false;  // carrier present
        bool loopback = false;
        bool routableAddress = false;  // an IPv4/IPv6 address other than loopback or link-local
    };

    static std::vector<Entry> List();
    // Reachable when an up, running, non-loopback interface has a routable address; a
    // mobile-data interface counts only when nothing else does.
    static NetworkReachability Judge(const std::vector<Entry>& interfaces);
    static bool IsCarrierInterface(const std::string& name);
};
