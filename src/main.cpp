#include "runtime/Application.h"
#include "runtime/Stage.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Stage stage;
    stage.show();
    return app.exec();
}
