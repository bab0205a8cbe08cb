#pragma once

#include <string>

// faxkey's code that needs the picture, PDF and netpbm libraries is built as
// modules of its own, each linking its library, and loaded only when a
// command uses it: a plain `analyse` does not pay for loading libraries it
// never calls. A module comes from one fixed place, the folder
// ../lib/faxe/modules from the folder that holds the running faxkey
// (/usr/lib/faxe/modules for /usr/bin/faxkey, build/default/lib/faxe/modules
// in a build), never through a search path, the environment or the working
// folder.

// The function `name` of the module faxkey-`module`.so. Raises
// std::runtime_error, naming the module, when it cannot be loaded or lacks the
// function.
void* ModuleFunction(const std::string& module, const char* name);

// The same, typed: ModuleFunctionOf<decltype(F)>("png", "F").
template <typename Function>
Function* ModuleFunctionOf(const std::string& module, const char* name)
{
    return reinterpret_cast<Function*>(ModuleFunction(module, name));
}
