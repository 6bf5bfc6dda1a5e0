#pragma once
// The registrar: runs a registry script in the ".rgs" form against the registry store.
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {...} = s 'Play Class'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// Roots HKCR, HKLM, HKCU (or their long names); a key's name, then optionally "= s 'text'" or
// "= d 'number'" for its default value and a block of subkeys and "val name = ..." values.
// Tokens are separated by blanks ("{" alone opens a block, "{...}" is a name). Names and texts
// are bare words or quoted with ' ('' is a quote). %NAME% is replaced by the
// variable NAME inside a name or text ("%%" is a percent sign); a replacement is taken literally.
// Registering writes every key and value; ForceRemove deletes an existing key first. Unregistering
// deletes the script's values and keys: a ForceRemove key with all its subkeys, another key once
// it has no subkeys left; a NoRemove key stays while its subkeys are processed.
#include <map>
#include <string>
#include <string_view>

#include <platform/registry.h>

#include "hresult.h"

namespace platform::com {

enum class RegistrarMode { Register, Unregister };

using RegistrarVariables = std::map<std::string, std::string, std::less<>>;

// On the in-memory store; E_FAIL with the reason in *error for a script that does not parse or
// names an unknown variable (then data is unchanged).
HRESULT applyRegistryScript(RegistryData& data, std::string_view script, const RegistrarVariables& variables,
                            RegistrarMode mode, std::string* error = nullptr);
// On the registry store, in one update; REGDB_E_WRITEREGDB when the store cannot be updated.
HRESULT runRegistryScript(std::string_view script, const RegistrarVariables& variables, RegistrarMode mode,
                          std::string* error = nullptr);

}  // namespace platform::com
