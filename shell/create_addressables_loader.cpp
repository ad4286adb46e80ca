// ByLoadedAddress is a template over the object type; it lives in the header.
#include "shell/create_addressables_loader.h"
