// The floor's plain data needs no code of its own; this unit keeps the library non-empty and
// checks that the header stands alone.
#include "businessday/field_state.h"
