#pragma once
// The thread that hosts the program's automation objects. There are no apartments here: a
// thread that initialises OLE becomes the one on which page scripts create and call objects.
#include <thread>

namespace platform::com {

// OleInitialize: makes the calling thread the objects' thread; a repeated call changes nothing.
void oleInitialize();
// True on the thread that initialised OLE (false before any did).
bool onOleThread();

}  // namespace platform::com
