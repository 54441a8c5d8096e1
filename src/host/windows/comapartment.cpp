#include "comapartment.h"

#include <windows.h>

#include <objbase.h>

namespace quorvel::host::windows {

ComApartment::ComApartment()
    // S_FALSE (already initialised the same way) also needs its matching uninitialise.
    : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{ }

ComApartment::~ComApartment()
{
    if (initialised_)
        CoUninitialize();
}

} // namespace quorvel::host::windows
