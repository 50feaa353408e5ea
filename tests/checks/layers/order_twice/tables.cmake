# An order of a folder's files that names one file twice.
set(file_orders
    "platform/focus:SeenMeasure FocusInSight SeenMeasure")
