// Counts a program's frames for the benchmark. Preloaded into the measured program,
// it wraps the buffer-swap calls and keeps the swap count and the times (monotonic
// clock, ns) of the first and the latest swap in the file that ORVANE_SWAP_FILE
// names. The file is mapped, so a frame costs no system call; the reader copies the
// record until two copies agree.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct SwapRecord {
    volatile uint64_t count;
    volatile uint64_t firstNs;
    volatile uint64_t lastNs;
};

static struct SwapRecord *record(void)
{
    static struct SwapRecord *mapped;
    static int tried;
    if (!tried) {
        tried = 1;
        const char *path = getenv("ORVANE_SWAP_FILE");
        int fd = path ? open(path, O_RDWR | O_CREAT | O_TRUNC, 0644) : -1;
        if (fd >= 0 && ftruncate(fd, sizeof(struct SwapRecord)) == 0) {
            void *p = mmap(NULL, sizeof(struct SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED)
                mapped = p;
        }
        if (fd >= 0)
            close(fd);
    }
    return mapped;
}

// Called after the real swap has returned, so the time is that of a finished frame.
static void countSwap(void)
{
    struct SwapRecord *r = record();
    if (!r)
        return;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ns = (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
    if (r->count == 0)
        r->firstNs = ns;
    r->lastNs = ns;
    __atomic_store_n(&r->count, r->count + 1, __ATOMIC_RELEASE);
}

void glXSwapBuffers(void *display, unsigned long drawable)
{
    static void (*real)(void *, unsigned long);
    if (!real)
        real = (void (*)(void *, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    countSwap();
}

unsigned int eglSwapBuffers(void *display, void *surface)
{
    static unsigned int (*real)(void *, void *);
    if (!real)
        real = (unsigned int (*)(void *, void *))dlsym(RTLD_NEXT, "eglSwapBuffers");
    const unsigned int ok = real(display, surface);
    countSwap();
    return ok;
}
