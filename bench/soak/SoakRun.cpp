#include "bench/soak/SoakRun.h"

namespace soak {

int RunSoak(MainWindow&, const QString&, int, int)
{
    return 1;
}

} // namespace soak
