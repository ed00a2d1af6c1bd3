#pragma once

class QObject;

// The integer tag that forms give their components. Some values carry a
// meaning across the program (99: keep the platform's look; 55 and 66: roles
// in the form-mode routines). Stored as the dynamic property "tag", so a tag
// set in a .ui file reaches the same place.
int componentTag(const QObject* object);
void setComponentTag(QObject* object, int tag);
