#pragma once

// Registers the main window's commands of the register and relationship forms.
void RegistraComandosRegistros();
