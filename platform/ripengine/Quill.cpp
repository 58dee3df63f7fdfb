// The RIP folder's support library that the RIP side only keeps loaded.
extern "C" __attribute__((visibility("default"))) int quillVersion()
{
    return 1;
}
