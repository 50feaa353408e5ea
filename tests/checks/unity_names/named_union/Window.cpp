namespace claims {
// A figure as either of its forms.
union Figure {
    qint64 cents;
    double value;
};
} // namespace claims
