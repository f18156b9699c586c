# Native process, thread and module layer; services; process and module scan.
