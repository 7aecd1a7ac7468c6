// The pack type every saveable object writes its checkpoint state through.
#pragma once
#include "Storage/StoragePackRLE.h"

class StoragePack : public StoragePackRLE {
public:
    using StoragePackRLE::StoragePackRLE;
};
