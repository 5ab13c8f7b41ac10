object Form1: TForm1
  Left = 0
  Top = 0
  Caption = 'Form1'
  ClientHeight = 300
  ClientWidth = 400
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Timer1: TTimer
    Interval = 250
    OnTimer = Timer1Timer
    Left = 24
    Top = 16
  end
  object ActionList1: TActionList
    Left = 80
    Top = 16
    object Action1: TAction
      Category = 'File'
      Caption = 'Open'
      ShortCut = 16463
      OnExecute = Action1Execute
    end
  end
end
