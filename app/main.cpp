// tessaly: the window program. Usage: tessaly [FILE.pdf...]
#include "app/CTessalyApp.h"

int main(int argc, char** argv) {
    CTessalyApp app;
    return app.run(argc, argv);
}
