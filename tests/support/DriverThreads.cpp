// The software OpenGL driver starts a rasterizer thread per core for each
// context and keeps them to the end of the process. The test frames are
// small and one thread draws them as fast; with none of the driver's threads
// alive at exit, the leak checker's stop-the-world pass has nothing to race
// with, and parallel test programs do not each start dozens of threads.

#include <cstdlib>

namespace {

const bool kDriverDrawsOnTheCallingThread = [] {
    setenv("LP_NUM_THREADS", "0", /*overwrite=*/0);
    return true;
}();

}  // namespace
