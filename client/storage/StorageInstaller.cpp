#include "client/storage/StorageInstaller.h"

void InstallStorageServices()
{
    // The lend and pledge requests, the flow list and the detail table call
    // the layers below directly and answer none of their services: nothing
    // to install.
}
