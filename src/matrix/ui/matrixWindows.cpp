/*
 * Connects the matrix engine to its windows: the engine calls the MatrixWindows interface, and the
 * class here forwards to the forms. registerMatrix() has to run first, as it hands the engine
 * ownership of that object.
 */
#include "matrix/ui/matrixWindows.h"

#include "matrix/matrixEngine.h"
#include "matrix/ui/frmBrumalMatrix.h"
#include "matrix/ui/frmMatrixAddressing.h"
#include "shell/shell.h"
#include "shell/ui/Formontop.h"
#include "shell/ui/windowRegistry.h"

namespace {

class MatrixWindowsUi final : public MatrixWindows {
public:
    void showBrumalMatrix() override {
        frmBrumalMatrix& w = form<frmBrumalMatrix>();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
    void hideBrumalMatrix() override {
        // loadedForm() can return null, in which case there is nothing to hide; brumalVisible()
        // likewise answers false.
        if (frmBrumalMatrix* w = loadedForm<frmBrumalMatrix>()) w->hide();
    }
    bool brumalVisible() const override {
        const frmBrumalMatrix* w = loadedForm<frmBrumalMatrix>();
        return w && w->isVisible();
    }
    void showMatrixAddressing() override {
        frmMatrixAddressing& w = form<frmMatrixAddressing>();
        // Repeated at every showing, before the window appears, so that it opens with the current
        // matrix and name.
        w.loadMatrix();
        Formontop::setFormOnTop(&w, -1);
        w.show();
        w.raise();
    }
};

} // namespace

void registerMatrix(Shell& s) { s.engine<MatrixEngine>().attachWindows(std::make_unique<MatrixWindowsUi>()); }

void prepareMatrixWindows() { frmBrumalMatrix::prepareIcons(); }
