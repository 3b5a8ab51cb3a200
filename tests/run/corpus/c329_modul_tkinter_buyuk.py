import Tkinter
