#pragma once

// The application's beep (the system's while no application object exists): the answer to a
// request that cannot be carried out.
void Beep();
