#include "showstate.h"

ShowState& showState()
{
    static ShowState state;
    return state;
}
