/* Preloaded into the show by tests: answers glfwGetTime from a clock the test sets.
 * CLOCK_SHIM_START  seconds the clock shows at its first reading (default 0)
 * CLOCK_SHIM_RATE   show seconds per real second: 0 holds the clock still (default 1) */
#include <stdlib.h>
#include <time.h>

static double realSeconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static double envSeconds(const char* name, double fallback)
{
    const char* text = getenv(name);
    return text ? strtod(text, NULL) : fallback;
}

double glfwGetTime(void)
{
    static int started = 0;
    static double origin, start, rate;
    if (!started) {
        started = 1;
        origin = realSeconds();
        start = envSeconds("CLOCK_SHIM_START", 0.0);
        rate = envSeconds("CLOCK_SHIM_RATE", 1.0);
    }
    return start + (realSeconds() - origin) * rate;
}
