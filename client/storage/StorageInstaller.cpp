#include "client/storage/StorageInstaller.h"

#include "client/storage/StorageForm.h"
#include "client/ui/BusinessPages.h"

void InstallStorageServices()
{
    // The navigation tab "仓\n储" builds the page on its first selection.
    // The lend and pledge requests, the flow list and the detail table call
    // the layers below directly and answer none of their services.
    BusinessPages::Register(QString::fromLatin1(StorageForm::kPageName), [] { return new StorageForm; });
}
