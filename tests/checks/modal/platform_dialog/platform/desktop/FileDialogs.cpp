// Returns the first chosen file, or empty text on cancel, before constFirst() needs an entry.
QString FileDialogService::chooseFile(QWidget* parent)
{
    QFileDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().constFirst();
}
