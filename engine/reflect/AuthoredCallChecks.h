// CheckAuthoredCalls: the load-time checks of authored calls' constants.
//
// Walks a component's authored fields, nested lists and records included, and
// for every authored call whose operation has a check (OperationList::
// CheckArgument) and whose target is resolved, reports what the check finds on
// the call's argument, named like the reader names it
// ("Window.onShow[0].argument"). Service calls are not checked: their target is
// found only when they run. Run it after the content's references are resolved.
#pragma once

namespace engine {

class Component;
class ValidationReport;

void CheckAuthoredCalls(Component& component, ValidationReport& report);

}  // namespace engine
