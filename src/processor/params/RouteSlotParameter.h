#pragma once

#include <cstddef>

// The parameters of one modulation route slot, in the order of ParameterFollowRecords'
// routeSlotIds (the listeners fill it from their suffix table in this order).
enum RouteSlotParameter : std::size_t
{
    sourceParameter = 0,
    destinationParameter = 1,
    grainDestinationParameter = 2,
    eqDestinationParameter = 3,
    depthParameter = 4,
    numRouteSlotParameters = 5,
};
