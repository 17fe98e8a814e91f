#include <cstdio>

int main() {
    std::puts("knifegame: nothing to run yet");
    return 0;
}
