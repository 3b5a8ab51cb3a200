import pyttsx3
