/*
 * Holds the registrar's script text for Play. It writes two ProgID keys that point at the class's
 * CLSID, and a class key under CLSID that names the ProgIDs, the in-process server, apartment
 * threading and the type library.
 */
#include "registry_script.h"

namespace pronounce::com {

// NoRemove keeps the shared CLSID key when unregistering. ForceRemove deletes the class key with
// all its subkeys before it is written again, so no stale subkey survives a second registration.
const std::string_view PlayRegistryScript = R"rgs(HKCR
{
	Pronounce.Play.1 = s 'Play Class'
	{
		CLSID = s '{E4519225-71D2-42D7-8892-DD096C0F8D83}'
	}
	Pronounce.Play = s 'Play Class'
	{
		CLSID = s '{E4519225-71D2-42D7-8892-DD096C0F8D83}'
		CurVer = s 'Pronounce.Play.1'
	}
	NoRemove CLSID
	{
		ForceRemove {E4519225-71D2-42D7-8892-DD096C0F8D83} = s 'Play Class'
		{
			ProgID = s 'Pronounce.Play.1'
			VersionIndependentProgID = s 'Pronounce.Play'
			ForceRemove 'Programmable'
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			'TypeLib' = s '{688CEE22-5A45-41C8-B886-F82C4786FC77}'
		}
	}
}
)rgs";

}  // namespace pronounce::com
