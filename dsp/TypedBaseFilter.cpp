/*
 * Holds the single explicit instantiation that matches the header's extern template declaration.
 */
#include "dsp/TypedBaseFilter.h"

namespace Ombra {
template class TypedBaseFilter<double>;
}
