// The browser shows a page no network interfaces, only whether it is online: getifaddrs here
// lists one interface, "browser", up and running with a routable (documentation) address while
// navigator.onLine holds, so NetworkInterfaces judges the browser's reachability unchanged.
// The C library's own getifaddrs asks the kernel through netlink sockets a page does not have.
#include <emscripten.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace {
// clang-format off
EM_JS(int, engine_online, (), { return navigator.onLine ? 1 : 0; })
// clang-format on

struct BrowserInterface {
    ifaddrs entry;
    sockaddr_in address;
    char name[8];
};
}  // namespace

extern "C" int getifaddrs(ifaddrs** list) {
    auto* item = static_cast<BrowserInterface*>(std::calloc(1, sizeof(BrowserInterface)));
    if (!item) return -1;
    std::strcpy(item->name, "browser");
    item->entry.ifa_name = item->name;
    item->entry.ifa_flags = engine_online() ? IFF_UP | IFF_RUNNING : IFF_UP;
    item->address.sin_family = AF_INET;
    item->address.sin_addr.s_addr = htonl(0xC0000201);  // 192.0.2.1
    item->entry.ifa_addr = reinterpret_cast<sockaddr*>(&item->address);
    *list = &item->entry;
    return 0;
}

extern "C" void freeifaddrs(ifaddrs* list) { std::free(list); }
