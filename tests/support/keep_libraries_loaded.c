// Sanitizer builds only: every shared library stays loaded until the process ends. The GL driver
// is unloaded when the window library shuts down, before the leak check runs, and a leak from an
// unloaded library can only be reported from an unknown module: kept loaded, it names its library,
// which a suppression can then name too.
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
