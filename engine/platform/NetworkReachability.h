#pragma once

// How the machine could reach the internet, as far as its network interfaces tell.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,  // a mobile-data link (wwan, ppp, rmnet)
    ReachableViaLocalAreaNetwork,    // any other usable link (ethernet, wi-fi)
};
