// A host object instance. Its contents are the host's own; components only
// pass the pointer around (as the target of a call or as a registry key).
#pragma once

struct objinst;
