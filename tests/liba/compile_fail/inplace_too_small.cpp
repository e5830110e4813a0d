// Must not compile: a record larger than its in-place buffer, reached
// through construct_impl (CONSTRUCT) or through impl() alone.
#include "liba/InplaceImpl.h"

struct Big {
    char bytes[16];
};

class Owner : liba::InplaceImpl<Big, 8> {
public:
#ifdef CONSTRUCT
    Owner() { construct_impl(); }
#else
    char first() { return impl().bytes[0]; }
#endif
};

#ifdef CONSTRUCT
Owner owner;
#else
char first(Owner& owner) { return owner.first(); }
#endif
