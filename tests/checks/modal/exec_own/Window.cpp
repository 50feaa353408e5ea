// Hands the caller exec()'s own result once it returns.
int Picker::ask()
{
    return exec();
}
