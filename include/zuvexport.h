#pragma once
// Marks a function that a deliverable exports by name, with C linkage.
#define ZUV_EXPORT extern "C" __attribute__((visibility("default")))
