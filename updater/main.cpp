// updrift: the update program started by tessaly.
// Usage: updrift NAME VERSION EXECUTABLE MANIFEST-ADDRESS MANIFEST-FILE PRODUCT [MANUAL-CHECK]
#include "updater/dialog/CPenwick_UpdateApp.h"

int main(int argc, char** argv) {
    tessaly::updater::CPenwick_UpdateApp app;
    return app.run(argc, argv);
}
