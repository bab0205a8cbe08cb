#pragma once

#include <initializer_list>
#include <string>

// faxkey's code that needs the picture, PDF and netpbm libraries is built as
// modules of its own, each linking its library, and loaded only when a
// command uses it: a plain `analyse` does not pay for loading libraries it
// never calls. A module comes from one fixed place, the folder
// ../lib/faxe/modules from the folder that holds the running faxkey
// (/usr/lib/faxe/modules for /usr/bin/faxkey, build/default/lib/faxe/modules
// in a build), never through a search path, the environment or the working
// folder.
//
// A module's file is checked before it is loaded: a shared library of the
// running program's kind whose file holds every part its headers name (a
// file cut short would be mapped beyond its end, and the loader would die
// of SIGBUS reading there), and, once loaded, one that names itself faxkey's
// module of faxkey's own version. A module that fails any of these is never
// used.

// Loads the modules `modules` ("png", "pdf", "netpbm"), so that a command
// finds a missing or damaged one before it writes anything. Raises
// std::runtime_error, naming the module and what is wrong with it.
void LoadModules(std::initializer_list<const char*> modules);

// The function `name` of the module faxkey-`module`.so, loaded at its first
// use. Raises std::runtime_error, naming the module, when it cannot be
// loaded or lacks the function.
void* ModuleFunction(const std::string& module, const char* name);

// The same, typed: ModuleFunctionOf<decltype(F)>("png", "F").
template <typename Function> Function* ModuleFunctionOf(const std::string& module, const char* name)
{
    return reinterpret_cast<Function*>(ModuleFunction(module, name));
}

extern "C" {
// Every module's own mark: its name and the version of faxkey it was built
// with, "png 1.2.0".
using ModuleVersionFunction = const char*();
}
inline constexpr const char* ModuleVersionSymbol = "FaxkeyModuleVersion";
