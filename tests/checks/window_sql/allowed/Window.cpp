// The window asks its service; a caption that names a choice is no statement.
// SELECT 姓名 FROM 员工档案 in a comment is none either.
void Window::load()
{
    const auto rows = service_.staff(code);
    label_->setText(u"请选择 (Select) 一项，再按“确定”"_s);
    link_->setText(u"http://example.org/select from here"_s); // SELECT 姓名 FROM 员工档案
    // Captions that use the words, with no statement: none is caught.
    button_->setText(u"执行 (Execute) 清理"_s);
    note_->setText(u"按 Delete 键删除一行，Insert 键插入"_s);
}
