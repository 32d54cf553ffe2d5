/*
 * Sleeps for a minute and exits, giving tests a process to find and end.
 */
#include <chrono>
#include <thread>

int main()
{
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
